@echo off
rem Moves the clock an hour forward, and says so when it could not.
rem clockshi ends with the hours it moved the clock, 1, and with 0 when it
rem did not, saying why; it never ends with 7 here. So sundial sets the
rem errorlevel to 7 first (its window A/7 holds every moment): a 7 still
rem standing after clockshi means clockshi was not found. That 7 needs
rem sundial, so the errorlevel is set to 0 before it (a COMMAND /C of its
rem own ends with 0), and anything but 7 from sundial stops the example.
%COMSPEC% /C REM
sundial /Q /R A/7
if errorlevel 8 goto nosundialanswer
if not errorlevel 7 goto nosundial
clockshi 1
if errorlevel 7 goto noclockshi
if errorlevel 1 goto moved
echo the clock was not moved
goto end
:moved
rem Through the zone of TZ: on a daylight change day the wall clock moves
rem by an hour more or less, as the Adjusted line shows.
echo clockshi moved the clock to the time it shows after Adjusted
goto end
:noclockshi
echo clockshi not found
goto end
:nosundialanswer
echo sundial could not answer
goto end
:nosundial
echo sundial not found
:end
