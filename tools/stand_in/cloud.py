"""Cloud backup. The one account has the code "demo"; its records last until the service stops."""

import hmac
import secrets
import time
from datetime import datetime, timezone

from .messages import json_response

ACCOUNT_CODE = "demo"
LARGEST_CLOCK_DIFFERENCE = 300


class Refusal(Exception):
    pass


class Cloud:
    def __init__(self, service):
        self.service = service
        self.uploads = {}  # Files by their URL.
        self.records = {}  # Entries of the list by their id, oldest first.

    def upload(self, request):
        parts = {name: content if file else content.decode() for name, file, content in request.form()}
        self._check_signature(parts["activation_code"], parts)
        if parts["type"] != "cloud_backup":
            raise Refusal("不支持的上传类型")

        # The address is all that protects the file, so it cannot be guessed.
        path = f"cloud/{secrets.token_hex(16)}.zip"
        file, url = self.service.files / path, self.service.url_of(f"/{path}")
        file.parent.mkdir(exist_ok=True)
        file.write_bytes(parts["file"])
        self.uploads[url] = file
        return {"url": url, "size": len(parts["file"])}

    def record(self, request):
        fields = request.json()
        self._check_signature(fields["activationCode"], fields)
        file = self.uploads.get(fields["fileUrl"])
        if not file or file.stat().st_size != fields["fileSize"]:
            raise Refusal("文件尚未上传")

        key = secrets.token_hex(8)
        self.records[key] = {
            "id": key,
            **{name: fields[name] for name in ("fileName", "fileUrl", "profileName", "sceneName")},
            "sizeFormatted": f"{fields['fileSize'] / 1024:.1f} KB",
            "uploadTime": datetime.now(timezone.utc).isoformat(timespec="seconds"),
        }

    def list(self, request):
        self._check_account(request.query["activationCode"])
        return {"backups": [*reversed(self.records.values())]}

    def delete(self, request):
        fields = request.json()
        self._check_signature(fields["activationCode"], fields)
        if not (record := self.records.pop(fields["backupId"], None)):
            raise Refusal("备份不存在")
        self.uploads.pop(record["fileUrl"]).unlink()

    def _check_account(self, code):
        if code != ACCOUNT_CODE:
            raise Refusal("账号码无效")

    def _check_signature(self, code, fields):
        expected = hmac.new(self.service.signing_key.encode(), (code + fields["timestamp"]).encode(), "sha256")
        if not hmac.compare_digest(expected.hexdigest(), fields["signature"]):
            raise Refusal("签名无效")
        if abs(time.time() - int(fields["timestamp"])) > LARGEST_CLOCK_DIFFERENCE:
            raise Refusal("请求已过期")
        self._check_account(code)


def replying(action):
    def handler(request):
        try:
            return json_response({"success": True, "message": "", "data": action(request)})
        except Refusal as refusal:
            return json_response({"success": False, "message": str(refusal)})

    return handler


def register(service):
    cloud = Cloud(service)
    service.route("POST", "/upload.php", replying(cloud.upload))
    service.route("POST", "/cloud-backup.php", replying(cloud.record), action="record")
    service.route("GET", "/cloud-backup.php", replying(cloud.list), action="list")
    service.route("POST", "/cloud-backup.php", replying(cloud.delete), action="delete")
