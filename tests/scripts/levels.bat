@echo off
rem The exit codes as %errorlevel% shows them, in the tools' own zone and in
rem GMT: set TZ reaches the tools.
sundial /Q /W
echo weekday %errorlevel%
sundial /Q /H
echo hour %errorlevel%
set TZ=GMT0
sundial /Q /H
echo hour in GMT0 %errorlevel%
