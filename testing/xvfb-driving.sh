# Helpers for tests that drive the real program under Xvfb with xdotool
# (sourced). There is no window manager: windows are found by their process
# and title, and given the keyboard by a click. Titles are compared here:
# xdotool's own --name takes a Chinese pattern to match every window.

# window_of PID TITLE: waits up to 20 s for a visible window of process PID
# whose title contains TITLE and prints its id; fails when the process ends
# first or no such window comes.
window_of() {
  local pid=$1 title=$2 id
  for _ in $(seq 100); do
    for id in $(xdotool search --onlyvisible --pid "$pid" --name '' 2>/dev/null); do
      case "$(xdotool getwindowname "$id" 2>/dev/null)" in
        *"$title"*)
          echo "$id"
          return 0
          ;;
      esac
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# press_return PID TITLE: Return in that window (a message box's default
# button), again until the window is gone.
press_return() {
  local id
  id=$(window_of "$1" "$2") || return 1
  for _ in $(seq 20); do
    xdotool windowfocus --sync "$id" key Return 2>/dev/null || true
    sleep 0.2
    xdotool getwindowname "$id" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --pid "$1" --name '' 2>/dev/null | grep -qx "$id" || return 0
  done
  return 1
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
