@echo off
rem Says which time is in effect; dstflag's own text goes to the console.
rem Without the tool cmd sets errorlevel 9009, which passes "if errorlevel".
for %%T in (dstflag.exe) do if "%%~$PATH:T"=="" goto notfound
dstflag 2>nul
if errorlevel 1 (echo summer time: meetings move an hour) else (echo standard time)
goto :eof
:notfound
>&2 echo dstflag not found
exit /b 1
