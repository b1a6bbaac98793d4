# SPDX-License-Identifier: GPL-3.0-or-later
"""A desktop of its own for one journey: Xvfb, openbox, a D-Bus session with the accessibility
bus, a loopback web server, and the program as a separate process with its own HOME.

The session bus activates nothing that the machine happens to have installed: it offers the
secret service (the password keyring) only when the journey starts one with `use_keyring()`,
so a journey's result does not depend on whether gnome-keyring is installed.

The journey drives the program only as a person would: it finds controls in the accessibility
tree by role and name, clicks and types through the X server (xdotool), and reads what the
tree, the library's SQLite file and the written files say. It never calls into the program.
"""

import contextlib
import http.server
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(os.path.dirname(HERE), "fixtures")


class JourneyFailure(AssertionError):
    pass


class JourneySkipped(Exception):
    """The journey needs a tool this machine lacks (scripts/packages.sh installs it)."""


# The session bus of a journey, shared with the C++ tests' sessions.
SESSION_BUS_CONFIG = os.path.join(FIXTURES, "dbus", "session-bus.conf")

KEYRING_DAEMON = "gnome-keyring-daemon"
# The keyring's own windows (create a keyring, unlock it) come from this prompter.
KEYRING_PROMPTER = "/usr/libexec/gcr-prompter"


def _read_fd_line(fd, timeout):
    """The first line written to a pipe, or '' after `timeout` seconds."""
    out = b""
    end = time.time() + timeout
    os.set_blocking(fd, False)
    while time.time() < end and not out.endswith(b"\n"):
        try:
            chunk = os.read(fd, 256)
            if not chunk:
                break
            out += chunk
        except BlockingIOError:
            time.sleep(0.02)
    return out.decode().strip()


class LoopbackServer:
    """A small HTTP server on 127.0.0.1 that answers from a table of path -> (status, body)."""

    def __init__(self):
        self.pages = {}
        self.requests = []
        # A journey's own answers: a function of the request's path and query, or None.
        self.respond = None
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                owner.requests.append(self.path)
                path = self.path.split("?")[0]
                answer = owner.respond(self.path) if owner.respond else None
                status, body, kind = answer or owner.pages.get(self.path, owner.pages.get(path, (404, b"not here", "text/plain")))
                if isinstance(body, str):
                    body = body.encode()
                self.send_response(status)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            do_POST = do_GET

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def base(self):
        return "http://127.0.0.1:%d" % self.port

    def page(self, path, body, status=200, kind="text/html"):
        self.pages[path] = (status, body.encode() if isinstance(body, str) else body, kind)

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


# Set by run_journey.py in the journey's environment; every process the journey starts inherits it.
JOURNEY_TAG = "KVR_JOURNEY_TAG"


def journey_processes(group, tag):
    """The processes, other than this one, in process group `group` or carrying `tag` in their
    environment (a process that left the group still carries it)."""
    marker = ("%s=%s" % (JOURNEY_TAG, tag)).encode() if tag else None
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        pid = int(entry)
        try:
            with open("/proc/%d/stat" % pid, "rb") as f:
                fields = f.read().rsplit(b")", 1)[1].split()
            if fields[0] == b"Z":
                continue
            if group and int(fields[2]) == group:
                found.append(pid)
                continue
            if marker:
                with open("/proc/%d/environ" % pid, "rb") as f:
                    if marker in f.read().split(b"\0"):
                        found.append(pid)
        except (OSError, IndexError, ValueError):
            pass
    return found


def end_journey_processes(sig, group=None, tag=None):
    """Sends `sig` to every process of the journey but this one; returns how many there were."""
    if group is None:
        # Only a group of the journey's own: never the group of a shell that ran it by hand.
        group = os.getpgrp() if os.getpgrp() == os.getpid() else 0
    if tag is None:
        tag = os.environ.get(JOURNEY_TAG)
    pids = journey_processes(group, tag)
    for pid in pids:
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.kill(pid, sig)
    return len(pids)


class Desktop:
    """One journey's desktop. Use as a context manager; `launch()` starts the program."""

    def __init__(self, name, program, out_dir):
        self.name = name
        self.program = program
        self.out_dir = out_dir
        self.procs = []
        self.app_proc = None
        self.runs = 0
        self.root = tempfile.mkdtemp(prefix="kvr-journey-%s-" % name)
        self.home = os.path.join(self.root, "home")
        for d in ("home", "home/Documents", "home/.config", "home/.local/share", "home/.cache", "runtime", "files",
                  "dbus-services"):
            os.makedirs(os.path.join(self.root, d), exist_ok=True)
        os.chmod(os.path.join(self.root, "runtime"), 0o700)
        self.files = os.path.join(self.root, "files")
        self.env = dict(os.environ)
        for k in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS"):
            self.env.pop(k, None)
        self.env.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.root, "runtime"),
            "XDG_DOCUMENTS_DIR": os.path.join(self.home, "Documents"),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
        })
        self.server = LoopbackServer()
        self._a11y = None

    # ------------------------------------------------------------------ the desktop

    def __enter__(self):
        try:
            self._start_desktop()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, kind, value, tb):
        if kind is not None and not issubclass(kind, JourneySkipped):
            self.record_failure("%s: %s" % (kind.__name__, value))
        self.stop()
        return False

    def _spawn(self, argv, **kw):
        # Everything stays in the journey's process group (run_journey.py made it), so the group
        # ends with the journey whichever way it ends.
        p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, **kw)
        self.procs.append(p)
        return p

    def _start_desktop(self):
        r, w = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        display = _read_fd_line(r, 20)
        os.close(r)
        if not display:
            raise JourneyFailure("Xvfb did not start")
        self.env["DISPLAY"] = ":" + display
        bus_config = os.path.join(self.root, "session-bus.conf")
        with open(SESSION_BUS_CONFIG) as f:
            config = f.read()
        with open(bus_config, "w") as f:
            f.write(config.replace("@RUNTIME@", os.path.join(self.root, "runtime"))
                    .replace("@SERVICES@", os.path.join(self.root, "dbus-services")))
        r, w = os.pipe()
        self._spawn(["dbus-daemon", "--config-file=%s" % bus_config, "--nofork", "--nopidfile",
                     "--print-address=%d" % w],
                    pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        address = _read_fd_line(r, 20)
        os.close(r)
        if not address:
            raise JourneyFailure("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.wm_log = open(os.path.join(self.root, "openbox.log"), "wb")
        self._spawn(["openbox", "--sm-disable"], stdout=self.wm_log, stderr=subprocess.STDOUT)
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.path.exists(p)), None)
        if not launcher:
            raise JourneyFailure("at-spi-bus-launcher is missing (at-spi2-core)")
        self._spawn([launcher, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Neither the driver nor the program may connect before the accessibility bus answers:
        # both abort when it is not there yet.
        self._wait(self._a11y_bus_answers, 30, "the accessibility bus to answer")
        # The driver itself talks to the same buses and X server.
        for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "HOME"):
            os.environ[k] = self.env[k]
        self._wait(lambda: subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env, capture_output=True).returncode == 0,
                   10, "the X server to answer")
        self.write_endpoints()

    def _a11y_bus_answers(self):
        """True once the session bus hands out the accessibility bus and its registry answers."""
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                              "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, text=True,
                             timeout=10).stdout
        address = out.split('"')[1] if out.count('"') >= 2 else ""
        if not address:
            return False
        return subprocess.run(["dbus-send", "--bus=" + address, "--print-reply", "--reply-timeout=5000", "--dest=org.a11y.atspi.Registry",
                               "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Peer.Ping"],
                              env=self.env, capture_output=True, timeout=10).returncode == 0

    def stop(self):
        self.quit_program()
        for p in reversed(self.procs):
            if p.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    p.terminate()
        for p in reversed(self.procs):
            with contextlib.suppress(subprocess.TimeoutExpired):
                p.wait(5)
            if p.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    p.kill()
                with contextlib.suppress(subprocess.TimeoutExpired):
                    p.wait(5)
        self.procs = []
        # What those started in turn (the buses' services, the program's web engine processes).
        end_journey_processes(signal.SIGKILL)
        self.server.stop()
        if os.environ.get("KVR_JOURNEY_KEEP") != "1":
            shutil.rmtree(self.root, ignore_errors=True)

    # ------------------------------------------------------------------ the keyring

    def bus_has(self, name):
        """True while `name` has an owner on the journey's session bus."""
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                              "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                             env=self.env, capture_output=True, text=True, timeout=10).stdout
        return "boolean true" in out

    def use_keyring(self, mode, password="journey-keyring"):
        """Starts a gnome-keyring daemon of this journey's own, before the program starts.

        "unlocked": its login keyring made and unlocked with `password`, as after a desktop login;
        "new": no keyring at all, so the first secret stored asks for a new one through the
        prompter's window. Without a call the bus has no secret service at all."""
        daemon = shutil.which(KEYRING_DAEMON)
        if not daemon or not os.path.exists(KEYRING_PROMPTER):
            raise JourneySkipped("%s or %s is missing (scripts/packages.sh installs gnome-keyring)"
                                 % (KEYRING_DAEMON, KEYRING_PROMPTER))
        services = os.path.join(self.root, "dbus-services")
        for name in ("org.gnome.keyring.SystemPrompter", "org.gnome.keyring.PrivatePrompter"):
            with open(os.path.join(services, name + ".service"), "w") as f:
                f.write("[D-BUS Service]\nName=%s\nExec=%s\n" % (name, KEYRING_PROMPTER))
        subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.ReloadConfig"], env=self.env, timeout=10)
        self.keyring_password = password
        argv = [daemon, "--foreground", "--components=secrets",
                "--control-directory=%s" % os.path.join(self.root, "runtime", "keyring")]
        log = open(os.path.join(self.root, "keyring.log"), "wb")
        if mode == "unlocked":
            p = subprocess.Popen(argv + ["--unlock"], env=self.env, stdin=subprocess.PIPE, stdout=log,
                                 stderr=subprocess.STDOUT)
            p.stdin.write(password.encode())
            p.stdin.close()
        elif mode == "new":
            p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        else:
            raise ValueError("no keyring mode %r" % mode)
        self.procs.append(p)
        self._wait(lambda: self.bus_has("org.freedesktop.secrets"), 15, "the keyring on the session bus")

    def keyring_lookup(self, **attributes):
        """The secret the keyring holds for these attributes (secret-tool lookup), or None."""
        argv = ["secret-tool", "lookup"]
        for k, v in attributes.items():
            argv += [k, v]
        r = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20)
        return r.stdout if r.returncode == 0 else None

    def prompter_windows(self):
        """The keyring prompter's windows on the accessibility bus."""
        desktop = self.atspi.Registry.getDesktop(0)
        out = []
        for i in range(desktop.childCount):
            with contextlib.suppress(Exception):
                a = desktop.getChildAtIndex(i)
                if a is not None and a.name == "gcr-prompter":
                    out.extend(self._children(a))
        return out

    # ------------------------------------------------------------------ the program

    @property
    def config(self):
        return os.path.join(self.home, ".config")

    @property
    def library_file(self):
        return os.path.join(self.home, "Documents", "StockLibrary.rsd")

    def write_endpoints(self, extra=None):
        """Every outside service of the program points at the loopback server."""
        keys = ["QuoteCsvService", "FinvizQuotePage", "IexStockApi", "FinancialsPageService", "StatementPageService",
                "PriceHistoryService", "CompanySummaryPage", "ProfilePageService", "QuotePageService", "AuCompanyPage",
                "AuPriceCsv", "StockCentralFeed", "MemberSsgService", "CorvaneSsgService", "CorvaneWebsite",
                "MakerWebsite", "UpdateDocument", "BrowserStartPage", "BrowserMakerHome", "BigChartsSite", "ZacksFeeds",
                "ZacksSite"]
        lines = ["[Endpoints]"] + ["%s=%s" % (k, self.server.base) for k in keys]
        for k, v in (extra or {}).items():
            lines.append("%s=%s" % (k, v))
        with open(os.path.join(self.config, "KVR3 services.ini"), "w") as f:
            f.write("\n".join(lines) + "\n")

    def launch(self, *args):
        self.runs += 1
        env = dict(self.env)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "QT_ACCESSIBILITY": "1", "QTWEBENGINE_DISABLE_SANDBOX": "1",
                    "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu --no-sandbox"})
        self.stderr_path = os.path.join(self.root, "kvr-stderr-%d.txt" % self.runs)
        self.stderr_file = open(self.stderr_path, "wb")
        self.app_proc = subprocess.Popen([self.program] + list(args), env=env, stdin=subprocess.DEVNULL,
                                         stdout=self.stderr_file, stderr=subprocess.STDOUT, cwd=self.home)
        self._app = None
        return self.app_proc

    def quit_program(self, timeout=10):
        p = self.app_proc
        if not p:
            return
        if p.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                p.terminate()
            try:
                p.wait(timeout)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    p.kill()
                p.wait(5)
        self.app_proc = None

    def wait_exit(self, timeout=20):
        """The program ends by itself (after the user quit it)."""
        try:
            self.app_proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailure("the program did not end")
        self.app_proc = None

    # ------------------------------------------------------------------ accessibility

    @property
    def atspi(self):
        if self._a11y is None:
            import pyatspi  # noqa: imported once the buses of this desktop are in the environment
            self._a11y = pyatspi
        return self._a11y

    def app(self, timeout=30):
        """The program's accessible application."""
        def find():
            if self.app_proc is None or self.app_proc.poll() is not None:
                raise JourneyFailure("the program ended (%s)" % (self.app_proc and self.app_proc.returncode))
            desktop = self.atspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                with contextlib.suppress(Exception):
                    if a is not None and a.get_process_id() == self.app_proc.pid:
                        return a
            return None
        return self._wait(find, timeout, "the program on the accessibility bus")

    def windows(self):
        a = self.app()
        out = []
        for i in range(a.childCount):
            with contextlib.suppress(Exception):
                w = a.getChildAtIndex(i)
                if w is not None:
                    out.append(w)
        return out

    def window(self, name=None, starts=None, timeout=20, active=False):
        def find():
            for w in self.windows():
                n = w.name or ""
                if (name is None or n == name) and (starts is None or n.startswith(starts)):
                    if not active or w.getState().contains(self.atspi.STATE_ACTIVE):
                        return w
            return None
        return self._wait(find, timeout, "window %r" % (name or starts))

    def active_window(self, timeout=10):
        return self._wait(lambda: next((w for w in self.windows()
                                        if w.getState().contains(self.atspi.STATE_ACTIVE)), None),
                          timeout, "an active window")

    @staticmethod
    def _children(acc):
        try:
            n = acc.childCount
        except Exception:
            return []
        out = []
        for i in range(min(n, 4000)):
            with contextlib.suppress(Exception):
                c = acc.getChildAtIndex(i)
                if c is not None:
                    out.append(c)
        return out

    def find_all(self, root, role=None, name=None, showing=True, limit=None, into_tables=False):
        """Descendants of `root` with the role name (as pyatspi spells it, "push button") and name."""
        S = self.atspi
        found = []
        stack = [root]
        while stack:
            acc = stack.pop()
            try:
                r = acc.getRoleName()
                n = acc.name
                st = acc.getState()
            except Exception:
                continue
            if showing and acc is not root and not st.contains(S.STATE_SHOWING):
                continue
            if acc is not root and (role is None or r == role) and (name is None or n == name
                                                                      or (callable(name) and name(n))):
                found.append(acc)
                if limit and len(found) >= limit:
                    break
            if not into_tables and r in ("table", "tree table", "list") and acc is not root:
                continue
            stack.extend(reversed(self._children(acc)))
        return found

    def find(self, root, role=None, name=None, timeout=10, showing=True):
        def look():
            r = self.find_all(root, role, name, showing, limit=1)
            return r[0] if r else None
        return self._wait(look, timeout, "%s %r" % (role or "control", name))

    def absent(self, root, role=None, name=None):
        return not self.find_all(root, role, name, limit=1)

    def centre(self, acc):
        e = acc.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        if e.width <= 0 or e.height <= 0:
            raise JourneyFailure("%r has no place on the screen" % acc.name)
        return e.x + e.width // 2, e.y + e.height // 2

    def text_of(self, acc):
        with contextlib.suppress(Exception):
            t = acc.queryText()
            return t.getText(0, -1)
        return acc.name

    def table_rows(self, table):
        """The cell texts of an accessible table, row by row."""
        t = table.queryTable()
        rows = []
        for r in range(t.nRows):
            row = []
            for c in range(t.nColumns):
                cell = t.getAccessibleAt(r, c)
                row.append(self.text_of(cell) if cell is not None else "")
            rows.append(row)
        return rows

    def table_headers(self, table):
        t = table.queryTable()
        out = []
        for c in range(t.nColumns):
            h = t.getColumnHeader(c)
            out.append((h.name if h is not None else t.getColumnDescription(c)) or "")
        return out

    # ------------------------------------------------------------------ X input

    def xdo(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True, capture_output=True)

    def click(self, acc, button=1, double=False):
        x, y = self.centre(acc)
        self.click_at(x, y, button, double)

    def click_at(self, x, y, button=1, double=False):
        self.xdo("mousemove", x, y)
        time.sleep(0.05)
        if double:
            self.xdo("click", "--repeat", 2, "--delay", 80, button)
        else:
            self.xdo("click", button)
        time.sleep(0.15)

    def move_to(self, x, y):
        self.xdo("mousemove", x, y)

    def key(self, *keys):
        for k in keys:
            self.xdo("key", "--clearmodifiers", k)
            time.sleep(0.08)

    def type(self, text):
        self.xdo("type", "--delay", 30, text)
        time.sleep(0.1)

    def close_window(self, acc=None):
        """The window manager's close (openbox binds it to Alt+F4): the active window unless one is given."""
        if acc is not None:
            self.activate(acc)
        self.xdo("key", "--clearmodifiers", "alt+F4")
        time.sleep(0.3)

    def activate(self, acc):
        """Brings the window to the front as the window manager does when its entry is chosen."""
        import re
        title = acc.name
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(title)], env=self.env,
                             capture_output=True, text=True).stdout.split()
        if not ids:
            raise JourneyFailure("no X window titled %r" % title)
        self.xdo("windowactivate", ids[-1])
        S = self.atspi
        self._wait(lambda: acc.getState().contains(S.STATE_ACTIVE), 10, "window %r active" % title)

    def centre_of_title(self, window):
        e = window.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return e.x + e.width // 2, max(0, e.y - 10)

    def menu(self, window, *path):
        """Chooses a menu item by its captions, clicking each at its place."""
        bar = self.find(window, "menu bar", None)
        item = self.find(bar, "menu item", path[0])
        self.click(item)
        for caption in path[1:]:
            def look():
                for w in self.windows():
                    for m in self.find_all(w, "menu item", caption, limit=1):
                        return m
                r = self.find_all(item, "menu item", caption, limit=1)
                return r[0] if r else None
            sub = self._wait(look, 10, "menu item %r" % caption)
            self.click(sub)

    # ------------------------------------------------------------------ waiting and results

    def _wait(self, probe, timeout, what):
        end = time.time() + timeout
        last = None
        while True:
            try:
                v = probe()
                if v:
                    return v
            except JourneyFailure:
                raise
            except Exception as e:  # the tree changes under the probe
                last = e
            if time.time() > end:
                raise JourneyFailure("waited %gs for %s%s" % (timeout, what, " (%s)" % last if last else ""))
            time.sleep(0.15)

    def wait_for(self, probe, what, timeout=15):
        return self._wait(probe, timeout, what)

    def sql(self, query, args=()):
        con = sqlite3.connect("file:%s?mode=ro" % self.library_file, uri=True, timeout=5)
        try:
            return con.execute(query, args).fetchall()
        finally:
            con.close()

    def check(self, ok, what):
        if not ok:
            raise JourneyFailure(what)

    def pdf_text(self, path):
        return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout

    # ------------------------------------------------------------------ failure records

    def dump_tree(self, out):
        def walk(acc, depth):
            if depth > 40:
                return
            try:
                st = acc.getState()
                names = ["showing", "focused", "active", "selected"]
                marks = [names[i] for i, s in enumerate((self.atspi.STATE_SHOWING, self.atspi.STATE_FOCUSED,
                                                         self.atspi.STATE_ACTIVE, self.atspi.STATE_SELECTED)) if st.contains(s)]
                out.write("%s%s %r [%s]\n" % ("  " * depth, acc.getRoleName(), acc.name, ",".join(marks)))
            except Exception as e:
                out.write("%s<gone: %s>\n" % ("  " * depth, e))
                return
            if acc.getRoleName() in ("table", "tree table") and acc.childCount > 60:
                out.write("%s  ... %d children\n" % ("  " * depth, acc.childCount))
                return
            for c in self._children(acc):
                walk(c, depth + 1)
        try:
            walk(self.app(timeout=2), 0)
        except Exception as e:
            out.write("no tree: %s\n" % e)

    def record_failure(self, message):
        os.makedirs(self.out_dir, exist_ok=True)
        base = os.path.join(self.out_dir, self.name)
        with contextlib.suppress(Exception):
            subprocess.run(["import", "-window", "root", base + ".png"], env=self.env, timeout=20, capture_output=True)
        with contextlib.suppress(Exception):
            with open(base + ".tree.txt", "w") as f:
                f.write(message + "\n\n")
                self.dump_tree(f)
        with contextlib.suppress(Exception):
            for i in range(1, self.runs + 1):
                src = os.path.join(self.root, "kvr-stderr-%d.txt" % i)
                if os.path.exists(src):
                    shutil.copy(src, "%s.stderr-%d.txt" % (base, i))
                    with open(src, errors="replace") as f:
                        tail = f.read()[-3000:]
                    if tail.strip():
                        sys.stderr.write("--- program output (run %d) ---\n%s\n" % (i, tail))
        sys.stderr.write("journey %s failed: %s\nscreenshot and tree in %s.*\n" % (self.name, message, base))
