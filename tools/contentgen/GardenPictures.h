#pragma once
// The pictures of the garden scene, drawn here: sky and hills, sun, cloud, tree, fence board,
// flowers, bee, butterfly, bird, leaf, basket and apple.

#include <QImage>
#include <QString>

// The picture of that name; a null image for a name without one.
QImage GardenPicture(const QString& name);
