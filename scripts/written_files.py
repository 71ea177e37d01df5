"""Writes the JSON files a content script makes, or with --check compares them with the committed
ones (the ctests that pin generated content run the scripts that way)."""
import json
import sys


def write_or_check(outputs, script):
    """outputs: {path: JSON value}. Returns the exit status: 1 when --check finds a file that differs."""
    status = 0
    for path, content in outputs.items():
        text = json.dumps(content, indent=1) + "\n"
        if "--check" in sys.argv[1:]:
            if not path.exists() or path.read_text() != text:
                print(f"{path} differs from what {script} writes", file=sys.stderr)
                status = 1
        else:
            path.write_text(text)
    return status
