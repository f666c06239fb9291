/*
 * Defines the window's palette click handler, whose body is empty.
 */
#include "app/tarvelin.h"

namespace tarvelin {

void Tarvelin::JSDImage_Click(qint16) {}

} // namespace tarvelin
