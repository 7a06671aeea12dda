#!/bin/sh
# brenvik-cli --fit: the points the robust fit left out by their line in the
# file, and intervals the data bound on one side only.
. "$(dirname "$0")/cli_lib.sh"

# The published 26-point curve (photocurrent positive, 25.5 cm^2, 33 degC)
# after a comment and a header (data from line 3), with lines 9 and 20
# spiked by 0.05 A, some 60 noise widths.
{
    echo '# measured 1986'
    echo 'V,I'
    printf '%s\n' -0.2057,0.7640 -0.1291,0.7620 -0.0588,0.7605 0.0057,0.7605 0.0646,0.7600 0.1185,0.7590 \
        0.1678,0.8070 0.2132,0.7570 0.2545,0.7555 0.2924,0.7540 0.3269,0.7505 0.3585,0.7465 0.3873,0.7385 \
        0.4137,0.7280 0.4373,0.7065 0.4590,0.6755 0.4784,0.6320 0.4960,0.6230 0.5119,0.4990 0.5265,0.4130 \
        0.5398,0.3165 0.5521,0.2120 0.5633,0.1035 0.5736,-0.0100 0.5833,-0.1230 0.5900,-0.2100
} >"$TMP/spiked.csv"
rc=$(run --json --fit "$TMP/spiked.csv" --S 25.5 --T 306.15)
check "spiked curve: exit 0" [ "$rc" -eq 0 ]
check "spiked curve: the two lines left out" jq -e '.fit.left_out_lines == [9, 20] and .fit.down_weighted == 2' "$TMP/out"
check "spiked curve: the inliers' optimum" jq -e '.fit.rmse < 0.03 and (.fit.Rs > 0.03 and .fit.Rs < 0.045)' "$TMP/out"
rc=$(run --fit "$TMP/spiked.csv" --S 25.5 --T 306.15)
check "spiked curve, text: the lines left out" grep -q '^  left out: line 9 20$' "$TMP/out"


# A curve whose series resistance is below anything its points resolve:
# Rs is bounded only from above (JSON null below, "not determined" in the
# text) and the notes name it.
awk 'BEGIN { print "V,I"; for (i = 0; i <= 40; i++) { V = 0.6 * i / 40; I = 0.03 - 1e-12 * (exp(V / 0.025852) - 1) - V / 1e4;
             printf "%.6f,%.9f\n", V, I } }' >"$TMP/ideal.csv"
rc=$(run --json --fit "$TMP/ideal.csv" --S 1 --T 300)
check "no series resistance: exit 0" [ "$rc" -eq 0 ]
check "no series resistance: Rs open below" jq -e '.fit.interval95.Rs[0] == null and (.fit.interval95.Rs[1] | type == "number")' "$TMP/out"
check "no series resistance: the note names Rs" jq -e '.fit.notes | any(test("bound Rs only from above"))' "$TMP/out"
rc=$(run --fit "$TMP/ideal.csv" --S 1 --T 300)
check "no series resistance, text: not determined below" grep -q '^Rs .*(95 %: not determined to ' "$TMP/out"
finish "fit"
