@echo off
rem Greets by the time of day, as a logon script would.
sundial /Q /H
if errorlevel 255 goto failed
if errorlevel 18 goto evening
if errorlevel 12 goto afternoon
echo Good morning
goto :eof
:afternoon
echo Good afternoon
goto :eof
:evening
echo Good evening
goto :eof
:failed
>&2 echo sundial could not tell the hour
exit /b 1
