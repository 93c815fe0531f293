@echo off
rem Greets by the time of day, as a logon script would.
rem Without the tool cmd sets errorlevel 9009, which passes "if errorlevel".
for %%T in (sundial.exe) do if "%%~$PATH:T"=="" goto notfound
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
:notfound
>&2 echo sundial not found
exit /b 1
