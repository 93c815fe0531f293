@echo off
rem Says which time is in effect; dstflag's own text goes to the console.
dstflag 2>nul
if errorlevel 1 (echo summer time: meetings move an hour) else (echo standard time)
