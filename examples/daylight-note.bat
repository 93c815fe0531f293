@echo off
rem Says which time is in effect; dstflag's own text goes to the console.
rem Ends with 0, or with 1 when dstflag is missing or fails. cmd finds the tool
rem as it finds any command, and sets errorlevel 9009 when it cannot.
dstflag 2>nul
if errorlevel 9009 goto notfound
if errorlevel 2 goto failed
if errorlevel 1 (echo summer time: meetings move an hour) else (echo standard time)
exit /b 0
:failed
>&2 echo dstflag could not tell
exit /b 1
:notfound
>&2 echo dstflag not found
exit /b 1
