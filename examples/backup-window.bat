@echo off
rem Picks the kind of backup by the weekly time window it runs in.
rem Without the tool cmd sets errorlevel 9009, which passes "if errorlevel".
for %%T in (sundial.exe) do if "%%~$PATH:T"=="" goto notfound
sundial /Q /R WK:0800-1800/1 WN/2 A:2200-2400/3 A:0000-0600/3
if errorlevel 4 goto failed
if errorlevel 3 goto night
if errorlevel 2 goto weekend
if errorlevel 1 goto working
echo evening: quick backup
goto :eof
:night
echo night: full backup
goto :eof
:weekend
echo weekend: full backup
goto :eof
:working
echo working hours: backup postponed
goto :eof
:failed
>&2 echo sundial failed
exit /b 1
:notfound
>&2 echo sundial not found
exit /b 1
