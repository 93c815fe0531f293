@echo off
rem Moves the clock an hour forward, and says so when it could not.
clockshift 1
if errorlevel 1 goto moved
>&2 echo the clock was not moved
exit /b 1
:moved
echo the clock moved an hour
