@echo off
rem Greets by the time of day, as a logon script would.
rem Ends with 0, or with 1 when sundial is missing or fails. cmd finds the tool
rem as it finds any command, and sets errorlevel 9009 when it cannot.
sundial /Q /H
if errorlevel 9009 goto notfound
if errorlevel 255 goto failed
if errorlevel 18 goto evening
if errorlevel 12 goto afternoon
echo Good morning
exit /b 0
:afternoon
echo Good afternoon
exit /b 0
:evening
echo Good evening
exit /b 0
:failed
>&2 echo sundial could not tell the hour
exit /b 1
:notfound
>&2 echo sundial not found
exit /b 1
