@echo off
rem set TZ reaches the tools: in the hour of the April change the default
rem zone reports the hour before, GMT0 the hour itself.
sundial /Q /H
echo hour %errorlevel%
set TZ=GMT0
sundial /Q /H
echo hour in GMT0 %errorlevel%
exit /b 0
