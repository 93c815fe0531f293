@echo off
rem The exit codes as %errorlevel% shows them.
rem Ends with 0, or with 1 when sundial is missing or cannot answer (255).
rem cmd finds the tool as it finds any command, and sets errorlevel 9009
rem when it cannot.
sundial /Q /W
if %errorlevel%==9009 goto notfound
if %errorlevel%==255 goto failed
echo weekday %errorlevel%
sundial /Q /H
if %errorlevel%==255 goto failed
echo hour %errorlevel%
sundial /Q /D
if %errorlevel%==255 goto failed
echo day %errorlevel%
sundial /Q /M
if %errorlevel%==255 goto failed
echo month %errorlevel%
exit /b 0
:failed
>&2 echo sundial could not answer
exit /b 1
:notfound
>&2 echo sundial not found
exit /b 1
