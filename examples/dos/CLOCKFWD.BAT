@echo off
rem Moves the clock an hour forward, and says so when it could not.
rem clockshi ends with the hours it moved the clock, 1, and with 0 when it
rem did not, saying why; the errorlevel is set to 0 first (a COMMAND /C of
rem its own ends with 0), so that a missing clockshi reads as not moved.
%COMSPEC% /C REM
clockshi 1
if errorlevel 2 goto end
if errorlevel 1 goto moved
echo the clock was not moved
goto end
:moved
echo the clock moved an hour
:end
