"""The package store, with a sample of the virtual cable's package. Its installer is unsigned, and so is refused."""

import zipfile


def register(service):
    package = service.files / "工具/虚拟声卡.zip"
    package.parent.mkdir(exist_ok=True)
    with zipfile.ZipFile(package, "w") as archive:
        archive.writestr("VBCABLE_Setup_x64.exe", "A sample, not a program.")
