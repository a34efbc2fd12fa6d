"""Writes Mavorin project files (*.mvr) and view files the way the IDE saves them.

Layout: UTF-8, the project file with two byte-order marks and a view file with one, the XML
declaration, two-space indentation, CR LF after every line, one-line elements for text, a CDATA
section on its own line, "<Name />" for an element without content.

An element is a tuple (name, attrs, content): content is None (empty), a str (text), a
CData (CDATA section) or a list of elements.
"""
from xml.sax.saxutils import escape, quoteattr
import os

VERSION = "2021.41"


class CData(str):
    pass


def el(name, content=None, **attrs):
    return (name, attrs, content)


def _write(out, element, depth):
    name, attrs, content = element
    pad = "  " * depth
    head = "<" + name + "".join(" %s=%s" % (k, quoteattr(str(v))) for k, v in attrs.items())
    if content is None or (isinstance(content, list) and not content):
        out.append(pad + head + " />")
    elif isinstance(content, CData):
        out.append(pad + head + ">")
        # a value holding "]]>" is split over two sections
        out.append(pad + "  " + "<![CDATA[" + content.replace("]]>", "]]]]><![CDATA[>") + "]]>")
        out.append(pad + "</" + name + ">")
    elif isinstance(content, str):
        out.append(pad + head + ">" + escape(content) + "</" + name + ">")
    else:
        out.append(pad + head + ">")
        for child in content:
            _write(out, child, depth + 1)
        out.append(pad + "</" + name + ">")


def serialize(root, boms):
    lines = ['<?xml version="1.0" encoding="utf-8"?>']
    _write(lines, root, 0)
    return b"\xef\xbb\xbf" * boms + "".join(l + "\r\n" for l in lines).encode("utf-8")


def _put(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# --- controls ----------------------------------------------------------------------------------

def control(role, name, top, left, width, height, own=(), languages=(), children=None, **common):
    """A Control element: the common part, then the kind's own elements (own: list of elements).

    languages: [(code, {key: value})]; children: nested controls of a container."""
    items = [el("Name", name), el("Top", str(top)), el("Left", str(left)), el("Width", str(width)),
             el("Height", str(height))]
    if common.get("hidden"):
        items.append(el("Hidden", "1"))
    if common.get("disabled"):
        items.append(el("Disabled", "1"))
    if common.get("classes"):
        items.append(el("Classes", common["classes"]))
    if common.get("style"):
        items.append(el("NormalStyle", common["style"]))
    langs = [el("Language", [el(k, CData(v)) for k, v in res.items()], Code=code)
             for code, res in languages]
    if role == 1001:
        # the container writes its own values before its translations, then its children
        items += list(own)
        items.append(el("Languages", langs))
        if children:
            items.append(el("Controls", children))
        return el("Control", items, Role=role)
    items.append(el("Languages", langs))
    items += list(own)
    return el("Control", items, Role=role)


def view_file(name, width, height, controls, kind="view", events=None, dialog_size="xl"):
    items = [el("Name", name), el("Width", str(width)), el("Height", str(height))]
    if kind == "dialog":
        items.append(el("DialogSize", dialog_size))
        items.append(el("IsDialog", "1"))
    if kind == "frame":
        items.append(el("IsFrame", "1"))
    order = ["ShowEvent", "HideEvent", "ClickEvent", "DblClickEvent", "MouseUpEvent",
             "MouseDownEvent", "MouseEnterEvent", "MouseLeaveEvent", "MouseMoveEvent",
             "ContextMenuEvent", "SwipeRightEvent", "SwipeLeftEvent"]
    for ev in order:
        if events and events.get(ev):
            items.append(el(ev, CData(events[ev])))
    items.append(el("Controls", controls))
    return el("Mavorin", [el("View", items)], Version=VERSION)


def project_file(app):
    """app: dict with id, name, short_name, version, width, height, description, created,
    events {Name: code}, translations [(code, name)], functions, resources, views, dialogs,
    frames, style."""
    a = [el("ID", app["id"]), el("Name", app["name"]), el("ShortName", app.get("short_name", app["name"])),
         el("Version", app.get("version", "1.0.0"))]
    if app.get("icon"):
        a.append(el("Icon", app["icon"]))
    a += [el("Width", str(app.get("width", 320))), el("Height", str(app.get("height", 480)))]
    a += [el("Description", app.get("description", "Another Mavorin app")),
          el("AuthorName", app.get("author", "Mavorin")),
          el("AuthorUrl", app.get("author_url", "https://mavorin.example")),
          el("AuthorEmail", app.get("author_email", "apps@mavorin.example")),
          el("Created", app.get("created", "2026-12-14T06:00:00.000"))]
    if app.get("style"):
        a.append(el("Style", CData(app["style"])))
    a.append(el("Sidebar", [el("Languages")]))
    event_order = ["DomReadyEvent", "ContextMenuEvent", "BatteryStatusEvent", "BatteryLowEvent",
                   "BatteryCriticalEvent", "DeviceReadyEvent", "PauseEvent", "VueJsErrorEvent",
                   "JavascriptErrorEvent", "ResumeEvent", "ResizeEvent", "MessageEvent", "OnlineEvent",
                   "OfflineEvent", "BackButtonEvent", "VolumeUpButtonEvent", "VolumeDownButtonEvent",
                   "OrientationChangeEvent", "KeyUpEvent", "KeyDownEvent", "ClickEvent", "DblClickEvent",
                   "MouseUpEvent", "MouseDownEvent", "MouseMoveEvent", "ViewChangeEvent",
                   "WebExtensionMsgEvent", "WebExtensionContentEvent", "WebExtensionBackgroundEvent",
                   "MountedEvent", "SwipeRightEvent", "SwipeLeftEvent", "SidebarItemClickEvent",
                   "SidebarHeaderClickEvent"]
    events = app.get("events", {})
    a.append(el("Events", [el(e, CData(events[e])) for e in event_order if events.get(e)]))
    a.append(el("Translations", [el("Language", [el("Code", c), el("Name", n)])
                                 for c, n in app.get("translations", [])]))
    a += [el("Metadata"), el("Webapp"), el("ProWebApp"), el("WebExtension")]
    funcs = []
    for f in app.get("functions", []):
        funcs.append(el("Function", [
            el("Name", f["name"]), el("Description", CData(f.get("description", ""))),
            el("Arguments", [el("Argument", [el("Name", n), el("Type", t), el("Description", "")])
                             for n, t in f.get("args", [])]),
            el("Code", CData(f["code"]))]))
    a.append(el("Functions", funcs))
    res = []
    for r in app.get("resources", []):
        res.append(el("Resource", [el("Name", r["name"]), el("Value", CData(r["value"])),
                                   el("Languages", [el("Language", [el("Value", CData(v))], Code=c)
                                                    for c, v in r.get("languages", [])])]))
    a.append(el("Resources", res))
    a.append(el("Cordova", [el("General"), el("Plugins"), el("Electron"), el("Android"), el("IOS"),
                            el("Windows"), el("Phonegap"), el("Platforms"),
                            el("Splash", [el("SplashHeight", "300")]), el("Config"), el("Paths")]))
    a.append(el("Views", [el("View", Name=v) for v in app.get("views", [])]))
    a.append(el("Dialogs", [el("Dialog", Name=v) for v in app.get("dialogs", [])]))
    a.append(el("Frames", [el("Frame", Name=v) for v in app.get("frames", [])]))
    a.append(el("Files", [el("Styles"), el("Scripts"), el("Folders"), el("Images"), el("Others")]))
    a.append(el("Generator", [el("Url", "https://mavorin.example"),
                              el("Store", "https://mavorin.example/store"),
                              el("Email", "info@mavorin.example"),
                              el("Notice", "Written by Mavorin. Edit it with Mavorin: hand edits may be lost.")]))
    return el("Mavorin", [el("App", a)], Version=VERSION)


def write_project(folder, file_name, app, views):
    """views: {name: view_file(...) element}."""
    _put(os.path.join(folder, file_name), serialize(project_file(app), 2))
    for name, root in views.items():
        _put(os.path.join(folder, "__project", "views", name + ".xml"), serialize(root, 1))
