@echo off
rem Moves the clock an hour forward, and says so when it could not.
rem Ends with 0, or with 1 when clockshift is missing or fails. cmd finds the tool
rem as it finds any command, and sets errorlevel 9009 when it cannot.
clockshift 1
if errorlevel 9009 goto notfound
if errorlevel 1 goto moved
>&2 echo the clock was not moved
exit /b 1
:moved
echo the clock moved an hour
exit /b 0
:notfound
>&2 echo clockshift not found
exit /b 1
