@echo off
rem The exit codes as %errorlevel% shows them.
rem Without the tool cmd sets errorlevel 9009, which passes "if errorlevel".
for %%T in (sundial.exe) do if "%%~$PATH:T"=="" goto notfound
sundial /Q /W
echo weekday %errorlevel%
sundial /Q /H
echo hour %errorlevel%
sundial /Q /D
echo day %errorlevel%
sundial /Q /M
echo month %errorlevel%
goto :eof
:notfound
>&2 echo sundial not found
exit /b 1
