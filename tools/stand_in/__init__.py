"""A stand-in for the web services that Quelvar talks to. It listens on loopback only."""

from . import catalogue, cloud, control, debug_configs, package_store, probes
from .server import Service


def make_service(folder, port=0):
    """The service with all its routes. It keeps its files in the folder, and is not started yet."""
    service = Service(folder, port)
    for part in (
        catalogue,
        cloud,
        control,
        debug_configs,
        package_store,
        probes,
    ):
        part.register(service)
    return service
