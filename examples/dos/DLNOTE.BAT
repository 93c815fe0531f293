@echo off
rem Says which time is in effect; dstflag's own text goes to the screen.
rem dstflag gives 0 or 1, and 255 when it cannot tell, so sundial sets the
rem errorlevel to 7 first (its window A/7 holds every moment): a 7 still
rem standing after dstflag means dstflag was not found. That 7 needs
rem sundial, so the errorlevel is set to 0 before it (a COMMAND /C of its
rem own ends with 0), and anything but 7 from sundial stops the example.
%COMSPEC% /C REM
sundial /Q /R A/7
if errorlevel 8 goto nosundialanswer
if not errorlevel 7 goto nosundial
dstflag
if errorlevel 255 goto failed
if errorlevel 7 goto nodstflag
if errorlevel 1 goto summer
echo standard time
goto end
:summer
echo summer time: meetings move an hour
goto end
:failed
echo dstflag could not tell
goto end
:nodstflag
echo dstflag not found
goto end
:nosundialanswer
echo sundial could not answer
goto end
:nosundial
echo sundial not found
:end
