// The viewer. Hand-over point: the driver joins here in the next step.
int main() { return 2; }
