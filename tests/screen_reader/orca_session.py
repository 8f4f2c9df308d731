#!/usr/bin/env python3
"""A blind customer's session with the real program and the Orca screen reader.

On a private X server (Xvfb), a private D-Bus session and the accessibility bus that it starts,
Orca runs with Russian messages and writes everything it says to its debug log. The program runs
over a small catalogue and is driven by keys alone (xdotool); after each key the test waits for
what Orca must say and fails, with the speech it heard, when it does not come.

    orca_session.py --program build/dev/bin/tamvelor
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

# Three discs: the first two from the publisher the window starts with. No text of a disc holds
# "ал" but the first title, so typing "ал" finds one disc; only the third disc's publisher holds
# "Oth".
CATALOGUE = [
    ["1", "101", "Альфа-квест", "Alpha Quest", "Квест", "Загадки острова.", "Остров и маяк.",
     "Windows XP", "1", "100", "Vorive", "Orbital Forge", ""],
    ["2", "102", "Бета-гонки", "Beta Racing", "Гонки", "Трассы и машины.", "Гонки по трассам.",
     "Windows XP", "1", "200", "Vorive", "Crown Works", ""],
    ["3", "103", "Гамма-стратегия", "Gamma Strategy", "Стратегия", "Войны империй.", "Империи и войны.",
     "Windows XP", "2", "300", "Other", "Iron Keep", ""],
]

# How long one step may take to be said, in seconds; the whole session stays under a minute.
STEP_SECONDS = 8
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'")


class SessionFailed(Exception):
    pass


class OrcaLog:
    """What Orca has said so far, read from its debug log as it is written.

    Orca writes its debug log through a buffer that fills for seconds before anything reaches a
    file; written to a terminal it goes out line by line. So the log is a pseudo-terminal, read
    here as it comes and kept in a file for when the test fails.
    """

    def __init__(self, copy_path):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.copy = open(copy_path, "wb")
        self.lines = []
        self.lock = threading.Lock()
        self.heard = 0  # utterances consumed by earlier steps
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.copy.write(chunk)
            self.copy.flush()
            pending += chunk
            *complete, pending = pending.split(b"\n")
            said = [m for line in complete for m in SPEECH.findall(line.decode("utf-8", "replace"))]
            with self.lock:
                self.lines.extend(said)

    def utterances(self):
        with self.lock:
            return list(self.lines)

    def wait_for(self, step, *wanted, forbidden=(), seconds=STEP_SECONDS):
        """Waits until every wanted text has been said since the last step, in any utterance."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.utterances()[self.heard:]
            missing = [text for text in wanted if not any(text in line for line in said)]
            if not missing:
                wrong = [text for text in forbidden if any(text in line for line in said)]
                if wrong:
                    raise SessionFailed(f"{step}: Orca said {wrong} it must not say; it said {said}")
                self.heard += len(said)
                print(f"ok   {step}: {' | '.join(said)}", flush=True)
                return said
            if time.monotonic() > deadline:
                raise SessionFailed(f"{step}: Orca did not say {missing}; it said {said}")
            time.sleep(0.1)


def write_catalogue(folder):
    path = os.path.join(folder, "bdcd.txt")
    with open(path, "wb") as catalogue:
        for fields in CATALOGUE:
            catalogue.write("&&".join(fields).encode("cp1251") + b"\r\n")
    return path


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


def window_id(deadline):
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tamvelor$"],
                               capture_output=True, text=True)
        if found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.2)
    raise SessionFailed("the main window did not appear")


def session(program, work):
    """Runs inside the private D-Bus session and X server."""
    env = os.environ
    subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Orca and the program meet on the accessibility bus, which the launcher announces.
    deadline = time.monotonic() + 10
    while subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                          "org.a11y.Bus.GetAddress"], capture_output=True).returncode != 0:
        if time.monotonic() > deadline:
            raise SessionFailed("the accessibility bus did not start")
        time.sleep(0.1)
    log = OrcaLog(os.path.join(work, "orca.log"))
    orca_output = open(os.path.join(work, "orca.out"), "w")
    orca = subprocess.Popen(["orca", "--user-prefs", os.path.join(work, "orca-prefs"), "--debug-file", log.path],
                            stdout=orca_output, stderr=orca_output)
    app = None
    try:
        log.wait_for("Orca starts", "Чтение с экрана включено", seconds=30)
        catalogue = write_catalogue(work)
        app_env = dict(env, QT_QPA_PLATFORM="xcb")
        app_log = open(os.path.join(work, "program.log"), "w")
        app = subprocess.Popen([program, catalogue], env=app_env, stdout=app_log, stderr=app_log)
        window = window_id(time.monotonic() + 20)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)

        log.wait_for("the window opens in the search field", "Tamvelor", "Поиск")
        type_text("ал")
        log.wait_for("typing is answered with the count", "Найдено дисков: 1")
        keys("BackSpace", "BackSpace")
        log.wait_for("the count after clearing the text", "Найдено дисков: 3")

        keys("Tab")
        log.wait_for("the genre list, its first genre a ticked check box", "Жанры", "ВСЕ ЖАНРЫ", "флажок",
                     "отмечено")
        keys("space")
        log.wait_for("Space unticks the genre, and the count follows", "не отмечено", "Найдено дисков: 0")
        keys("space")
        log.wait_for("Space ticks it again", "отмечено", "Найдено дисков: 3", forbidden=["не отмечено"])

        keys("Tab")
        log.wait_for("the result list", "Результаты поиска")
        keys("Down")
        log.wait_for("Down reads the first title", "Альфа-квест")
        keys("End")
        log.wait_for("End reads the last title", "Гамма-стратегия")
        keys("Page_Up")
        log.wait_for("PgUp reads the first title again", "Альфа-квест")
        keys("Page_Down")
        log.wait_for("PgDn reads the last title again", "Гамма-стратегия")
        keys("Home")
        log.wait_for("Home reads the first title", "Альфа-квест")
        keys("Down")
        log.wait_for("Down reads the second title", "Бета-гонки")

        keys("Return")
        log.wait_for("Enter opens the details page on the disc's title", "Бета-гонки (Beta Racing)", "ссылка")
        keys("Tab")
        log.wait_for("Tab walks the details page", "Главное меню", "ссылка")
        keys("Tab")
        log.wait_for("the description box", "Описание игры", "Гонки по трассам")
        keys("Escape")
        log.wait_for("Esc goes back to the result line", "Бета-гонки", forbidden=["Tamvelor"])

        keys("Tab")
        log.wait_for("the publisher box is named by its caption", "Издатель", "Выберите издателя")
        keys("ctrl+a")
        type_text("Oth")
        log.wait_for("a publisher typed is answered with the count", "Найдено дисков: 1")
        keys("Tab")
        log.wait_for("the rules link", "Правила заказа", "ссылка")
        keys("Tab")
        log.wait_for("the minimise button", "Свернуть", "кнопка")
    finally:
        for process in (app, orca):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--inside", help=argparse.SUPPRESS)
    args = parser.parse_args()

    if args.inside:
        try:
            session(os.path.abspath(args.program), args.inside)
        except SessionFailed as failure:
            print(f"FAIL {failure}", flush=True)
            return 1
        return 0

    for tool in ("Xvfb", "dbus-run-session", "orca", "xdotool"):
        if not shutil.which(tool):
            print(f"FAIL {tool} is missing: scripts/deps installs it", flush=True)
            return 1
    work = tempfile.mkdtemp(prefix="tamvelor-orca-")
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        with os.fdopen(read_end) as display:
            number = display.readline().strip()
        if not number:
            print("FAIL Xvfb did not start", flush=True)
            return 1
        home = os.path.join(work, "home")
        runtime = os.path.join(work, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ)
        for inherited in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(inherited, None)
        env |= {
            "DISPLAY": f":{number}",
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "LANG": "C.UTF-8",
            # Orca's own words in Russian, as a customer of this shop hears them.
            "LANGUAGE": "ru",
        }
        result = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                 "--program", args.program, "--inside", work], env=env, timeout=100)
        if result.returncode != 0:
            print(f"(Orca's log and the program's output are in {work})", flush=True)
        else:
            shutil.rmtree(work, ignore_errors=True)
        return result.returncode
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
