@echo off
rem Checks a line of range windows before a batch file relies on it, as a
rem CI job would: sunweek ends with 1 when it has a warning to give, 255
rem without ranges, and cmd sets errorlevel 9009 when it cannot find
rem sunweek; each fails the job. The line is the one backup-window.bat uses.
sunweek /L WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3 >nul
if errorlevel 1 exit /b 1
echo the line holds no surprise
