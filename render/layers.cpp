#include "app/tarvelin.h"

namespace tarvelin {

void Tarvelin::DisplayObraz() {}
void Tarvelin::DisplayCien() {}
void Tarvelin::DisplayJSD() {}
void Tarvelin::GetBox() {}

} // namespace tarvelin
