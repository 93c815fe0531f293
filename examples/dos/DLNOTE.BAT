@echo off
rem Says which time is in effect; dstflag's own text goes to the screen.
rem dstflag gives only 0 or 1, so sundial sets the errorlevel to 7 first
rem (its window A/7 holds every moment): a 7 still standing after dstflag
rem means dstflag was not found. That 7 needs sundial, so the errorlevel is
rem set to 0 before it (a COMMAND /C of its own ends with 0).
%COMSPEC% /C REM
sundial /Q /R A/7
if not errorlevel 7 goto nosundial
dstflag
if errorlevel 7 goto nodstflag
if errorlevel 1 goto summer
echo standard time
goto end
:summer
echo summer time: meetings move an hour
goto end
:nodstflag
echo dstflag not found
goto end
:nosundial
echo sundial not found
:end
