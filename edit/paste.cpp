#include "app/tarvelin.h"

namespace tarvelin {

void Tarvelin::btn_PasteImage_Click() {}
void Tarvelin::Btn_PasteShadow_Click() {}

} // namespace tarvelin
