@echo off
rem Runs a batch file of yours at moments worth trying, without setting the
rem clock: each is a pretend time (SUNDIAL_NOW) that sundial, dstflag,
rem sunweek and clockshift read in place of the clock, and clockshift only
rem shows what it would set. The moments are a weekday morning, a Saturday
rem at 23:59 and the hours that the tools' daylight rule skips (02:30 on its
rem April Sunday, read as 01:30) and repeats (01:30 on its October Sunday),
rem or those given after the batch file, each in quotes.
setlocal
if "%~1"=="" goto usage
set "script=%~1"
shift
if not "%~1"=="" goto given
call :try "2027-01-05 10:15"
call :try "2027-01-09 23:59"
call :try "2027-04-04 02:30"
call :try "2027-10-31 01:30"
exit /b 0
:given
call :try "%~1"
shift
if not "%~1"=="" goto given
exit /b 0
:try
echo %~1:
set "SUNDIAL_NOW=%~1"
call "%script%"
if errorlevel 1 echo (errorlevel %errorlevel%)
exit /b 0
:usage
>&2 echo usage: try-moments script.bat ["YYYY-MM-DD HH:MM" ...]
exit /b 1
