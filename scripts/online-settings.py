#!/usr/bin/env python3
"""A copy of the shipped settings for the end-to-end runs: the servers on free loopback ports and the
shipped name pack, with GROUP.KEY=VALUE assignments on top (VALUE read as JSON: 100, 8.5, false).

Usage: online-settings.py SOURCE TARGET PORTS_FILE [GROUP.KEY=VALUE...]

The four ports (two web servers, the game server, the chain servers) are picked once and kept in
PORTS_FILE, so every copy of one run names the same servers."""
import json
import os
import socket
import sys


def free_ports(ports_file):
    try:
        return [int(p) for p in open(ports_file).read().split()]
    except FileNotFoundError:
        pass
    ports = []
    while len(ports) < 4:
        kind = socket.SOCK_DGRAM if len(ports) >= 2 else socket.SOCK_STREAM
        with socket.socket(socket.AF_INET, kind) as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        if port not in ports:
            ports.append(port)
    with open(ports_file, "w") as out:
        out.write(" ".join(map(str, ports)) + "\n")
    return ports


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target, ports_file = argv[:3]
    ports = free_ports(ports_file)
    with open(source) as f:
        settings = json.load(f)
    settings["web"]["remoteHost1"] = "http://127.0.0.1:%d" % ports[0]
    settings["web"]["remoteHost2"] = "http://127.0.0.1:%d" % ports[1]
    settings["webServer"]["gameServerPort"] = ports[2]
    settings["webServer"]["chainServerPort"] = ports[3]
    # The copy lives elsewhere: the name pack stays the shipped one.
    settings["lobby"]["namePack"] = os.path.join(os.path.dirname(os.path.abspath(source)),
                                                 settings["lobby"]["namePack"])
    for assignment in argv[3:]:
        key, value = assignment.split("=", 1)
        group, name = key.split(".", 1)
        settings.setdefault(group, {})[name] = json.loads(value)
    with open(target, "w") as out:
        json.dump(settings, out, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
