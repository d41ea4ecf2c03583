# Helpers for tests that drive the real program under Xvfb with xdotool
# (sourced). There is no window manager: windows are found by their process
# and title, and given the keyboard by a click.

# window_of PID TITLE: waits up to 20 s for a visible window of process PID
# whose title contains TITLE and prints its id; fails when the process ends
# first or no such window comes.
window_of() {
  local pid=$1 title=$2 id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# press_return PID TITLE: Return in that window (a message box's default button).
press_return() {
  local id
  id=$(window_of "$1" "$2") || return 1
  xdotool windowfocus --sync "$id" key Return
}

# log_in PID PASSWORD: types the password into the login window of PID and
# presses Return.
log_in() {
  local id
  id=$(window_of "$1" 用户登入) || return 1
  xdotool mousemove --window "$id" 150 20 click 1
  xdotool type --delay 20 "$2"
  xdotool key Return
}
