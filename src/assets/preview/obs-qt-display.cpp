#include "assets/preview/obs-qt-display.hpp"

#include "platform/host.hpp"
#include "platform/native-window.hpp"

#include <QPlatformSurfaceEvent>
#include <QWindow>

namespace quelvar {
namespace {

uint32_t packRgba(const QColor &color)
{
	return qRgba(color.blue(), color.green(), color.red(), color.alpha()); // Red in the lowest byte.
}

} // namespace

OBSQTDisplay::OBSQTDisplay(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
	for (const Qt::WidgetAttribute attribute :
	     {Qt::WA_PaintOnScreen, Qt::WA_StaticContents, Qt::WA_NoSystemBackground, Qt::WA_OpaquePaintEvent,
	      Qt::WA_DontCreateNativeAncestors, Qt::WA_NativeWindow})
		setAttribute(attribute);

	windowHandle()->installEventFilter(this);
	connect(windowHandle(), &QWindow::screenChanged, this, &OBSQTDisplay::fitDisplay);
	connect(windowHandle(), &QWindow::visibleChanged, this, [this](bool visible) {
		if (visible)
			fitDisplay();
	});
}

void OBSQTDisplay::setDisplayBackgroundColor(const QColor &color)
{
	background = color;
	if (display)
		obs_display_set_background_color(display, packRgba(background));
}

void OBSQTDisplay::paintEvent(QPaintEvent *)
{
	ensureDisplay();
}

void OBSQTDisplay::resizeEvent(QResizeEvent *)
{
	fitDisplay();
	emit DisplayResized();
}

bool OBSQTDisplay::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
	if (platform::isDisplayChangeMessage(message))
		ensureDisplay();
	return QWidget::nativeEvent(eventType, message, result);
}

// Closing a window destroys its native windows at once, and its widgets only later. OBS must not draw meanwhile.
bool OBSQTDisplay::eventFilter(QObject *, QEvent *event)
{
	if (event->type() == QEvent::PlatformSurface &&
	    static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
		    QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
		display = nullptr;
	return false;
}

void OBSQTDisplay::ensureDisplay()
{
	if (display || !windowHandle() || !windowHandle()->isExposed())
		return;

	gs_init_data target{};
	platform::setNativeWindow(target.window, windowHandle()->winId());
	target.cx = pixelSize().width();
	target.cy = pixelSize().height();
	target.format = GS_BGRA;
	target.zsformat = GS_ZS_NONE;
	display = obs_display_create(&target, packRgba(background));
	if (display)
		emit DisplayCreated(this);
}

void OBSQTDisplay::fitDisplay()
{
	ensureDisplay();
	if (display)
		obs_display_resize(display, pixelSize().width(), pixelSize().height());
}

} // namespace quelvar
