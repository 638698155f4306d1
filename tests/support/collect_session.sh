# Sourced (after x_session.sh and window_driver.sh) by the collection
# folder's end-to-end test and its benchmark: the program started with a
# lab's collection folder set, a group experiment driven, and the window
# closed through its own buttons. The caller sets program, work, data (the
# XDG data folder), share and config, and defines fail() and step().

collect_config() {
    mkdir -p "$config/perception"
    printf '[journal]\ncollect=%s\n' "$share" >"$config/perception/perception.conf"
}
# A group of one step at 55 ms, two trials a subject.
start_group() {
    start_program
    click "${rbFoEx2[@]}"
    click "${btOk1[@]}"
    parameters 55 55 2
}
# No message box comes up within a while.
no_more_messages() {
    local _
    for _ in $(seq 30); do
        has_dialog && fail "a message box more came up ($1)"
        sleep 0.05
    done
}
# The journal (journal) and the names of its copies in the share, from its
# start and run id (stem).
copy_stem() {
    one_journal
    local run_id
    run_id=$(python3 -c 'import csv,sys; print(next(csv.DictReader(open(sys.argv[1], newline=""), strict=True))["run_id"])' "${journal%.csv}_series.csv")
    stem=$share/$(basename "${journal%.csv}")_$run_id
}
# A group started with the collection folder set, its first trial answered,
# and the share made to hang on the first subject's copy: its trials' name
# there a FIFO that nobody reads.
start_group_with_a_hung_share() {
    mkdir -p "$share"
    collect_config
    rng=0
    start_group
    trial 1
    copy_stem
    mkfifo "$stem.csv"
}
# From "Другой человек ?": "Нет", "Нет" to the graph, back to the form and
# "Выход"; sets closed_at (nanoseconds) to the moment "Выход" was clicked.
close_through_buttons() {
    click "${btClose4[@]}"
    wait_until "the graph's question" 15 table_shown
    click "${btClose6[@]}"
    wait_until "the parameters again" 15 eval '! table_shown'
    click "${btClose2[@]}"
    sleep 0.3
    closed_at=$(date +%s%N)
    xdotool mousemove $((win_x + btClose1[0])) $((win_y + btClose1[1])) click 1
}
# Waits for the program to end, for at most a number of seconds; sets
# exited_after (milliseconds since closed_at).
await_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$program_pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program still runs $1 s after its window was closed"
        sleep 0.01
    done
    exited_after=$((($(date +%s%N) - closed_at) / 1000000))
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}
