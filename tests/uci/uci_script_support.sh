# Helpers of the tests that talk to a process through pipes (sourced).
# The process runs as the coprocess PEER; `send` writes a line to it, and
# `expect_line REGEX` reads its lines until one matches (that line is then in
# $matched), failing after a generous bound (only a hung peer takes that
# long). Each line is echoed unless $quiet is set.

patience=60

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

send() {
  printf '%s\n' "$1" >&"${PEER[1]}" || fail "cannot write '$1'"
  echo ">> $1"
}

expect_line() {
  local pattern=$1 line
  local deadline=$((SECONDS + patience))
  while ((SECONDS < deadline)); do
    if ! IFS= read -r -t "$patience" line <&"${PEER[0]}"; then
      fail "no line matching '$pattern' (the peer ended or fell silent)"
    fi
    [[ -n ${quiet:-} ]] || echo "<< $line"
    if [[ $line =~ $pattern ]]; then
      matched=$line
      return 0
    fi
  done
  fail "no line matching '$pattern' within $patience s"
}

# Waits up to $1 seconds for the process $2 to end; fails otherwise.
expect_exit_within() {
  local seconds=$1 pid=$2 tenths=0
  while kill -0 "$pid" 2>/dev/null; do
    ((tenths >= seconds * 10)) && fail "the process did not end within $seconds s"
    sleep 0.1
    ((tenths += 1))
  done
}

# True when $1 is a legal move of the FEN $2, as quorvantel perft lists them
# ($quorvantel is the program).
is_legal_move() {
  # The whole list first: grep -q would close the pipe early, and the
  # writer's SIGPIPE would fail the pipeline under pipefail.
  local moves
  moves=$("$quorvantel" perft 1 "$2") || fail "quorvantel perft failed"
  grep -q "^$1: " <<<"$moves"
}
