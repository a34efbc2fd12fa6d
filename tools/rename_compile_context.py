#!/usr/bin/env python3
"""Renames the compile's shared fields of TCompilerModule to the members of its context object:
FAppWidth -> FCtx.AppWidth, and so on for every field of TCompileContext.

  tools/rename_compile_context.py FILE...

Each FILE is rewritten in place (whole words only; a second run changes nothing). Without
FILE it rewrites every .cpp and .h of src/compiler except compilecontext.h. The fields'
declarations in compilermodule.h are not its business: they live in TCompileContext, and a
declaration it met would become "QString FCtx.AppDirPath;". A source written against the old
names (a branch that edits views.cpp, say) compiles again after
  tools/rename_compile_context.py src/compiler/views.cpp
"""
import glob
import os
import re
import sys

FIELDS = [
    "AppFilePath", "AppDirPath", "AppProjectDirPath", "AppViewsDirPath", "CacheDir",
    "TemplateDirPath", "OutputDirPath",
    "Scale", "AppWidth", "AppHeight", "IncludedAppPlugins",
    "AppJavascript", "AppLangsJavascript", "AppFixedStyle", "AppScaledStyle", "AppSharedStyle",
    "ViewFixedStyle", "ViewScaledStyle",
    "SkippedEntries", "ViewDocs", "ViewLoadFailed", "Pictures", "WrittenPages",
    "ErrorCount", "ErrorCaptures", "ReportedErrors", "ReportedNames", "AppFilesIncomplete",
    "BackedUpFiles", "InputStamp", "InputsSettled", "ReuseAppScripts",
    "Success", "AppIconHasChanged",
]

PATTERN = re.compile(r"\bF(" + "|".join(FIELDS) + r")\b")


def rename(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    new = PATTERN.sub(r"FCtx.\1", text)
    if new != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)
        print("renamed in", path)


def main(argv):
    files = argv[1:]
    if not files:
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "compiler")
        files = sorted(p for p in glob.glob(os.path.join(root, "*.cpp")) + glob.glob(os.path.join(root, "*.h"))
                       if os.path.basename(p) != "compilecontext.h")
    for path in files:
        rename(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
