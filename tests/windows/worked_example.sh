# Sourced by the Windows tests: the worked example typed through the dialog's
# tab order, and the report and run trace it gives.

# Keys and texts for the focused window, with the pauses that Wine needs.
keys() { xdotool key --clearmodifiers --delay 60 "$@"; sleep 0.2; }
type_text() { xdotool type --clearmodifiers --delay 60 "$1"; sleep 0.2; }

# With the focus on "output file", where it starts: Tab passes the
# output-file field (which keeps "tolvane_output.txt") and reaches the
# chemical name; the five values, then Space on "run".
type_worked_example() {
  keys Tab Tab
  type_text "compound A"
  keys Tab; type_text "1.5"
  keys Tab; type_text "2"
  keys Tab; type_text "250"
  keys Tab; type_text "45.5"
  keys Tab space
}

# The report's bytes without its time line, as od -An -tx1 shows them.
worked_example_report_without_time_line() {
  printf '%s\r\n' \
    "                           TOLVANE" \
    "                          VERSION 2.3" \
    "            TREMALDI" \
    "                 VOSKARIN" \
    "             MERELDAN" \
    "                        SCREENING MODEL" \
    "                FOR AQUATIC PESTICIDE EXPOSURE" \
    " " \
    " Tolvane version 2.3" \
    " chemical:compound A" \
    " ------------------------------------------------------------------------" \
    "  Application      Number of       Total Use    Koc      Soil Aerobic" \
    "  rate (lb/acre)  applications   (lb/acre/yr)  (ml/g)   metabolism (days)" \
    " ------------------------------------------------------------------------" \
    "      1.500           2.0           3.000      2.50E+02       45.5" \
    " ------------------------------------------------------------------------" \
    " groundwater screening cond (ppb) =   6.29E-01 " \
    " ************************************************************************" \
    " " | od -An -tx1
}

# The time line of a report, as a grep pattern (the wall clock is not fixed).
worked_example_time_line=$'^ time is [ 0-9][0-9]/[ 0-9][0-9]/[0-9]\\{4\\}  [ 0-9][0-9]:[ 0-9][0-9]:[ 0-9][0-9]\r$'

# The run trace of one press: the integers 0 and 0 in I12 fields.
worked_example_run_trace() { printf '%11s0%11s0\r\n' "" "" | od -An -tx1; }
