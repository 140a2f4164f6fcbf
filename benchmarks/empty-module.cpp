// A module that does nothing but link what ours links. What OBS takes to load it is the least that any module costs.
#include <obs-module.h>

#include <QWidget>

OBS_DECLARE_MODULE()

bool obs_module_load()
{
	return QWidget::staticMetaObject.className() != nullptr;
}
