"""Lets a test in another process script the service and see what it received."""

from .messages import Response, json_response


def register(service):
    def override(request):
        changes = request.json()
        if "body" in changes:
            changes["body"] = changes["body"].encode()
        service.override(changes.pop("target_contains"), **changes)
        return Response()

    def requests(_):
        return json_response([describe(each) for each in service.requests])

    service.route("POST", "/_control/override", override)
    service.route("GET", "/_control/requests", requests)


def describe(request):
    return {
        "method": request.method,
        "target": request.target,
        "path": request.path,
        "query": request.query,
        "headers": {name.lower(): ", ".join(request.headers.get_all(name)) for name in request.headers},
        "body": request.body[:65536].decode(errors="replace"),
    }
