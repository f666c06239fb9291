#include "app/tarvelin.h"

namespace tarvelin {

void Tarvelin::Btn_BuildJSD_Click() {}

} // namespace tarvelin
