@echo off
rem Checks a line of range windows before a batch file relies on it, as a
rem CI job would: sunweek ends with 1 when it has a warning to give, and
rem with 255 when it cannot check the line; cmd sets errorlevel 9009 when it
rem cannot find sunweek. Each ends the job with 1, and says which.
rem The line is the one backup-window.bat uses.
sunweek /L WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3 >nul
if errorlevel 9009 goto notfound
if errorlevel 255 goto failed
if errorlevel 1 goto warned
echo the line holds no surprise
exit /b 0
:warned
>&2 echo the line has a warning: sunweek shows it
exit /b 1
:failed
>&2 echo sunweek could not check the line
exit /b 1
:notfound
>&2 echo sunweek not found
exit /b 1
