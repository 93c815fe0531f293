@echo off
rem Picks the kind of backup by the weekly time window it runs in.
rem The last window, A/4, holds every moment the others do not, so sundial
rem never gives 0; the errorlevel is set to 0 first (a COMMAND /C of its
rem own ends with 0), and a 0 still standing means sundial was not found.
%COMSPEC% /C REM
sundial /Q /R WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3 A/4
if errorlevel 5 goto failed
if errorlevel 4 goto quick
if errorlevel 3 goto night
if errorlevel 2 goto weekend
if errorlevel 1 goto working
echo sundial not found
goto end
:working
echo working hours: backup postponed
goto end
:weekend
echo weekend: full backup
goto end
:night
echo night: full backup
goto end
:quick
echo early morning or evening: quick backup
goto end
:failed
echo sundial failed
:end
