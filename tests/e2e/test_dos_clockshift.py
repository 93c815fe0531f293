"""clockshi.com under DOSBox: the clock requests it makes, DOS's refusals
and the traps README.TXT names."""

import unittest

import dos
from cases import TUESDAY_1015
from dos import CODE, requests
from runs import RunCheck


class Clockshift(RunCheck):
    def test_the_requests_across_midnight_a_year_end_and_a_leap_day(self):
        # DOS counts time in ticks of 1/18.2 s, so a pinned second may
        # read as the one before: the clocks are pinned mid-minute.
        for hours, fake, tz, wanted in (
                ("1", "2026-12-31 23:30:30", "", [("date", 2027, 1, 1), ("time", 0, 30)]),
                ("-1", "2026-06-01 00:30:30", "GMT0", [("date", 2026, 5, 31), ("time", 23, 30)]),
                ("+25", "2028-02-28 00:00:30", "GMT0", [("date", 2028, 2, 29), ("time", 1, 0)])):
            with self.subTest(hours=hours, fake=fake):
                result = dos.run_clockshift([hours], fake, tz=tz)
                got = result.dos_requests
                self.assertEqual(len(got), 2, got)
                self.assertEqual(got[0], wanted[0])
                self.assertEqual(got[1][:3], wanted[1])
                self.assertIn(got[1][3:], ((29, 0), (30, 0)))  # hundredths cleared
                self.assertEqual(result.code, int(hours) & 0xFF)
                shown = result.stdout.decode("latin-1")
                self.assertTrue(shown.startswith("\r\nCLOCKSHI version 1.0 compiled Jun 16 1991\r\n"),
                                shown)
                self.assertIn("\r\nCurrent:  ", shown)

    def test_a_refused_time_leaves_the_date_as_it_was(self):
        # DOS takes the date and refuses the time: the date is set back, or,
        # when DOS refuses that too, the report names the date it now holds.
        # Within a day, across midnight, a month's end and a year's end.
        refused = "CLOCKSHI: the system clock was not changed: DOS refused the time"
        for fake, hours, moved in (("2026-12-22 10:15:30", "1", None),
                                   ("2026-07-07 23:30:30", "1", ("date", 2026, 7, 8)),
                                   ("2026-06-30 22:30:30", "3", ("date", 2026, 7, 1)),
                                   ("2027-01-01 00:30:30", "-1", ("date", 2026, 12, 31))):
            before = ("date", int(fake[:4]), int(fake[5:7]), int(fake[8:10]))
            for refuse in ("time", "time and date back"):
                with self.subTest(fake=fake, hours=hours, refuse=refuse):
                    result = dos.run_clockshift([hours], fake, tz="GMT0", refuse=refuse)
                    self.assertEqual(result.code, 0)
                    self.assertNotIn(b"Adjusted:", result.stdout)
                    asked = [r[0] for r in result.dos_requests]
                    screen = " ".join(result.screen)
                    if moved is None:
                        self.assertEqual(asked, ["date", "time"])
                        self.assertIn(refused, screen)
                        self.assertNotIn("set back", screen)
                        continue
                    self.assertEqual(asked, ["date", "time", "date"])
                    self.assertEqual((result.dos_requests[0], result.dos_requests[2]),
                                     (moved, before))
                    if refuse == "time":
                        self.assertIn(refused + ", and the date it had taken was set back", screen)
                    else:
                        self.assertIn("CLOCKSHI: the system clock was changed by its date alone: "
                                      "DOS refused the time after it took the date, and then "
                                      "refused the date it had; its date is now "
                                      f"{moved[2]:02d}/{moved[3]:02d}/{moved[1]}", screen)

    def test_a_time_that_dos_answered_for_but_did_not_take_is_refused_and_undone(self):
        # DOSBox answers a set time as taken and ignores it, and takes a
        # set date: RECORD P passes the requests on to it. The clock is
        # read back; a date moved with the time is set back, so that a
        # shift past midnight does not leave the clock a day ahead.
        refused = "CLOCKSHI: the system clock was not changed: the system did not take the time"
        for fake, shifted, back in (("2027-04-03 10:15:30", [("date", 2027, 4, 3)], ""),
                                    ("2027-04-03 23:30:30", [("date", 2027, 4, 4)],
                                     ", and the date it had taken was set back")):
            with self.subTest(fake=fake):
                result = dos.run_session(["RECORD P", "SCREEN 50", "clockshi 1 > OUT.TXT", CODE,
                                          "sundial /Q /D", CODE, "sundial /Q /H", CODE,
                                          "RECORD D > REC.TXT", "SCREEN SCREEN.TXT"],
                                         fake, tz="GMT0")
                self.assertEqual(result.codes, [0, 3, int(fake[11:13])])
                self.assertNotIn(b"Adjusted:", result.files["OUT.TXT"])
                got = requests(result)
                self.assertEqual(got[:1], shifted)
                self.assertEqual([r[0] for r in got], ["date", "time"] + (["date"] if back else []))
                if back:
                    self.assertEqual(got[2], ("date", 2027, 4, 3))
                self.assertIn(refused + back, " ".join(result.screen()))

    def test_a_report_lost_on_standard_output_is_said_and_the_shift_stands(self):
        # RECORD F1 answers each write to standard output as a full disk
        # does, nothing written; E1 as a failing device, with the carry
        # flag. Neither may be taken for written, nor repeated for ever.
        lost = ("CLOCKSHI: the system clock was changed, but the report of it was lost: "
                "standard output could not be written")
        for mode in ("F1", "E1"):
            with self.subTest(mode=mode):
                result = dos.run_session([f"RECORD {mode}", "SCREEN 50", "clockshi 1", CODE,
                                          "RECORD D > REC.TXT", "SCREEN SCREEN.TXT"],
                                         TUESDAY_1015, timeout=30)
                self.assertEqual(result.codes, [1])
                self.assertEqual([r[0] for r in requests(result)], ["date", "time"])
                screen = result.screen()
                self.assertIn(lost, " ".join(screen))
                self.assertFalse(any("Current:" in row for row in screen), screen)

    def test_the_usage_reaches_the_file_whole_and_refusals_each_start_a_row(self):
        # The usage's rows are longer than the runs that text goes out in;
        # each refusal starts a row; a word that ends at the screen's 79th
        # column stays on its row.
        long = "1" + "x" * 34  # ends at column 79 after the refusal's 44
        result = dos.run_session(["SCREEN 50", "clockshi /? > HELP.TXT", CODE,
                                  "clockshi 1.5 > NUL", CODE, "clockshi 2.5 > NUL", CODE,
                                  f"clockshi {long} > NUL", CODE, "SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0, 0, 0, 0])
        self.assertTrue(result.text("HELP.TXT").endswith(
            "\r\nUsage: CLOCKSHI n\r\nwhere n is the number of hours (positive or negative) to "
            "adjust the\r\nsystem clock.\r\n\r\n"), result.text("HELP.TXT"))
        refused = "CLOCKSHI: the system clock was not changed: "
        self.assertEqual(result.screen()[-4:],
                         [refused + "1.5 is not a whole number of hours",
                          refused + "2.5 is not a whole number of hours",
                          refused + long, "is not a whole number of hours"])

    def test_a_refusal_goes_to_standard_error_never_to_the_file(self):
        result = dos.run_session(["SCREEN 50", "clockshi 1.5 > OUT.TXT", CODE, "clockshi /? > HELP.TXT",
                                  CODE, "SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0, 0])
        refused = "CLOCKSHI: the system clock was not changed: 1.5 is not a whole number of hours"
        self.assertIn(refused, result.screen(joined=True))
        out = result.files["OUT.TXT"].decode("ascii")
        self.assertTrue(out.startswith("\r\nCLOCKSHI version 1.0"), out)
        self.assertNotIn("changed", out)
        # The help switch alone: the usage, and no refusal anywhere.
        self.assertIn("Usage: CLOCKSHI n", result.files["HELP.TXT"].decode("ascii"))
        self.assertEqual(sum("not changed" in line for line in result.screen(joined=True)), 1)

    def test_the_traps_readme_txt_names(self):
        # With TZ unset the tools' April Sunday has no 02:00 to 02:59:
        # CLOCKSHI 0 at 02:30 sets 01:30. CLOCKSHI 256 moves 256 hours and
        # answers 0; EST5 has no daylight hour. The rows are README.TXT's.
        for tz, hours, fake, code, wanted in (
                ("", "0", "2026-04-05 02:30:30", 0, [("date", 2026, 4, 5), ("time", 1, 30)]),
                ("EST5", "0", "2026-04-05 02:30:30", 0, [("date", 2026, 4, 5), ("time", 2, 30)]),
                # On the last Sunday of October 02:00 to 02:59 is standard
                # time and the hour before it daylight time: a shift from
                # 01:30 is exact, the others land an hour short.
                ("", "1", "2026-10-25 01:30:30", 1, [("date", 2026, 10, 25), ("time", 2, 30)]),
                ("", "3", "2026-10-25 00:30:30", 3, [("date", 2026, 10, 25), ("time", 2, 30)]),
                ("", "-2", "2026-10-25 03:30:30", 254, [("date", 2026, 10, 25), ("time", 2, 30)]),
                ("", "-1", "2026-10-25 02:30:30", 255, [("date", 2026, 10, 25), ("time", 2, 30)]),
                ("GMT0", "256", "2026-12-22 10:15:30", 0,
                 [("date", 2027, 1, 2), ("time", 2, 15)])):
            with self.subTest(tz=tz, hours=hours):
                result = dos.run_clockshift([hours], fake, tz=tz)
                got = result.dos_requests
                self.assertEqual(len(got), 2, got)
                self.assertEqual((got[0], got[1][:3]), tuple(wanted))
                self.assertEqual(result.code, code)

    def test_refusals_leave_the_clock_alone(self):
        refused = "CLOCKSHI: the system clock was not changed: "
        result = dos.run_session(["RECORD R", "SCREEN 50", "clockshi 1.5", CODE, "clockshi /?", CODE,
                                  "clockshi 70000", CODE, "clockshi", CODE, "clockshi 2", CODE,
                                  "RECORD D > REC.TXT", "SCREEN SCREEN.TXT"], TUESDAY_1015)
        self.assertEqual(result.codes, [0, 0, 0, 0, 0])
        screen = result.screen()
        self.assertIn(refused + "1.5 is not a whole number of hours", screen)
        # Too long for a row: it breaks between words.
        self.assertIn(refused + "70000 is outside -32768 to 32767", screen)
        self.assertEqual(screen[screen.index(refused + "70000 is outside -32768 to 32767") + 1],
                         "hours")
        self.assertIn("Usage: CLOCKSHI n", screen)
        # DOS refused the date: nothing more was asked.
        self.assertIn(refused + "DOS refused the date", screen)
        self.assertEqual(requests(result), [("date", 2026, 12, 22)])


if __name__ == "__main__":
    unittest.main()
