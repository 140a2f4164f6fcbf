"""The asset catalogue, its download counter, and the settings that hide or protect its categories."""

import functools
import math
import threading

from .messages import Response, json_response
from .samples import SAMPLES

PASSWORD = "123456"
FEATURES = {
    "featureConfig": {"enabled": True, "requirePassword": False},
    "featureFilter": {"enabled": True, "requirePassword": True},
}


def register(service):
    items = [publish(service, number, sample) for number, sample in enumerate(SAMPLES, 1)]
    service.route("GET", "/bucket-config.php", lambda request: send_page(items, request.query))
    service.route("GET", "/bucket-config.php", lambda request: count(items, request.query["key"]), "download")
    service.route("GET", "/quick-debug-config.php", send_features, "getFeatureSettings")
    service.route("GET", "/quick-debug-config.php", check_password, "validateFeaturePassword")


def publish(service, number, sample):
    """Serves the sample's files, and returns its entry in the catalogue."""
    key = f"{sample.type}/{sample.name}"
    item = {
        "id": number,
        "name": sample.name,
        "key": key,
        "type": sample.type,
        "size": sample.size,
        "downloadCount": sample.downloads,
        "isFeatured": sample.featured,
        "url": serve_lazily(service, f"/assets/{key}", sample.make),
    }
    if sample.thumbnail:
        item["thumbnailUrl"] = serve_lazily(service, f"/thumbnails/{number}.png", sample.thumbnail)
    if sample.preview:
        suffix, make = sample.preview
        item["previewUrl"] = serve_lazily(service, f"/previews/{number}{suffix}", make)
    return item | sample.fields


def serve_lazily(service, path, make):
    """A file is made when it is first asked for, so that the service starts at once."""
    make, lock = functools.cache(make), threading.Lock()

    def send(_):
        with lock:
            return Response(make())

    service.route("GET", path, send)
    return service.url_of(path)


def send_page(items, query):
    page, size, category = int(query["page"]), int(query["pageSize"]), query["category"]
    # What is behind a password is not among the popular assets.
    found = [item for item in items if item["type"] == category or category == "hot" and item["type"] != "filter"]
    found = [item for item in found if query.get("search", "").lower() in item["name"].lower()]
    found.sort(key=lambda item: (item["isFeatured"], item["downloadCount"], item["id"]), reverse=True)
    return json_response(
        {
            "success": True,
            "page": page,
            "totalPages": max(1, math.ceil(len(found) / size)),
            "totalItems": len(found),
            "items": found[(page - 1) * size : page * size],
        }
    )


def count(items, key):
    for item in items:
        if item["key"] == key:
            item["downloadCount"] += 1
    return json_response({"success": True})


def send_features(_):
    return json_response({"success": True} | FEATURES)


def check_password(request):
    if request.query["password"] == PASSWORD:
        return json_response({"success": True})
    return json_response({"success": False, "message": f"密码错误（演示密码：{PASSWORD}）"})
