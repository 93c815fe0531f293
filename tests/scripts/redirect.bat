@echo off
rem The text is shown on the console, never written to the file.
sundial /H > out.txt
echo exit code %errorlevel%
for %%F in (out.txt) do echo out.txt holds %%~zF bytes
