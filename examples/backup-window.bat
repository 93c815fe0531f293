@echo off
rem Picks the kind of backup by the weekly time window it runs in.
rem Ends with 0, or with 1 when sundial is missing or fails. cmd finds the tool
rem as it finds any command, and sets errorlevel 9009 when it cannot.
sundial /Q /R WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3
if errorlevel 9009 goto notfound
if errorlevel 4 goto failed
if errorlevel 3 goto night
if errorlevel 2 goto weekend
if errorlevel 1 goto working
echo early morning or evening: quick backup
exit /b 0
:night
echo night: full backup
exit /b 0
:weekend
echo weekend: full backup
exit /b 0
:working
echo working hours: backup postponed
exit /b 0
:failed
>&2 echo sundial failed
exit /b 1
:notfound
>&2 echo sundial not found
exit /b 1
