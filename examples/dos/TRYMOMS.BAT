@echo off
rem Runs a batch file of yours at moments worth trying, without setting the
rem clock: each is a pretend time (SUNDIAL_NOW) that the tools read in
rem place of the clock, and CLOCKSHI only shows what it would set. The
rem moments are a weekday morning, a Saturday at 23:59 and the hours that
rem the tools' daylight rule skips (02:30 on its April Sunday, read as
rem 01:30) and repeats (01:30 on its October Sunday). At the end
rem SUNDIAL_NOW is unset again. TRYMOMS GREETING.BAT, say.
if "%1"=="" goto usage
echo 2027-01-05 10:15:
SET SUNDIAL_NOW=2027-01-05 10:15
CALL %1
echo 2027-01-09 23:59:
SET SUNDIAL_NOW=2027-01-09 23:59
CALL %1
echo 2027-04-04 02:30:
SET SUNDIAL_NOW=2027-04-04 02:30
CALL %1
echo 2027-10-31 01:30:
SET SUNDIAL_NOW=2027-10-31 01:30
CALL %1
SET SUNDIAL_NOW=
goto end
:usage
echo usage: TRYMOMS FILE.BAT
:end
