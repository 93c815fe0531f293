@echo off
rem Moves the clock an hour forward, and says so when it could not.
rem Without the tool cmd sets errorlevel 9009, which passes "if errorlevel".
for %%T in (clockshift.exe) do if "%%~$PATH:T"=="" goto notfound
clockshift 1
if errorlevel 1 goto moved
>&2 echo the clock was not moved
exit /b 1
:moved
echo the clock moved an hour
goto :eof
:notfound
>&2 echo clockshift not found
exit /b 1
