@echo off
rem The exit codes as %errorlevel% shows them.
rem Ends with 0, or with 1 when sundial is missing. cmd finds the tool
rem as it finds any command, and sets errorlevel 9009 when it cannot.
sundial /Q /W
if %errorlevel%==9009 goto notfound
echo weekday %errorlevel%
sundial /Q /H
echo hour %errorlevel%
sundial /Q /D
echo day %errorlevel%
sundial /Q /M
echo month %errorlevel%
exit /b 0
:notfound
>&2 echo sundial not found
exit /b 1
