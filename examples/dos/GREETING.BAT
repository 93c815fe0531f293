@echo off
rem Greets by the time of day, as AUTOEXEC.BAT might.
rem COMMAND.COM leaves the errorlevel as it was when it cannot find a
rem program. So it is set to 0 first (a COMMAND /C of its own ends with 0),
rem and sundial is asked for the quarter hour of the day, 1 to 96, never 0:
rem a 0 still standing after it means sundial was not found.
%COMSPEC% /C REM
sundial /Q /T
if errorlevel 255 goto failed
if errorlevel 73 goto evening
if errorlevel 49 goto afternoon
if errorlevel 1 goto morning
echo sundial not found
goto end
:morning
echo Good morning
goto end
:afternoon
echo Good afternoon
goto end
:evening
echo Good evening
goto end
:failed
echo sundial could not tell the time
:end
